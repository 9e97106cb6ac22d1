#pragma once
// The returning player of the home screens: level 5 with coins, diamonds and stamina, the day-3
// sign-in prize pending (and credited by the server, as the client expects), twelve mails (read and unread, some with an attachment), four running
// tasks of which one is finished, rank 2 with its conditions met to the threshold, the first
// campaign chapter cleared and the tutorial of the home screens done. The stand-in answers the
// home screens' requests for it as a server would: mails read, emptied and deleted, task
// rewards handed out, the rank raised and its daily pay taken.
#include "tools/standin/ModuleReplies.h"

#include <string>
#include <vector>

namespace standin {

void makeReturning(StandinPlayer& player);
// The sync records of every returning field, to travel with the player data.
std::string returningRecords(const StandinPlayer& player);
// The answer to a home screen's request (true), or false to leave it to the usual replies.
bool returningReplies(const Request& request, StandinPlayer& player, std::vector<std::string>& out,
                      std::string& syncRecords);

} // namespace standin
