/*
 * Keeps the installed player in a file-level pointer; instance falls back to a function-local
 * silent base player.
 */
#include "platform/sound/SoundPlayer.h"

namespace ve::platform {

namespace {

SoundPlayer* s_installed = nullptr;

} // namespace

SoundPlayer* SoundPlayer::instance()
{
    static SoundPlayer silent;
    return s_installed ? s_installed : &silent;
}

void SoundPlayer::setInstance(SoundPlayer* player)
{
    s_installed = player;
}

} // namespace ve::platform
