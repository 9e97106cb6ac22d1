/*
 * instance hands out the installed backend, or a function-local AudioPlayer whose empty methods
 * drop every call; setInstance only stores the pointer.
 */
#include "platform/sound/AudioPlayer.h"

namespace ve::platform {

namespace {

AudioPlayer* s_installed = nullptr;

} // namespace

AudioPlayer* AudioPlayer::instance()
{
    static AudioPlayer silent;
    return s_installed ? s_installed : &silent;
}

void AudioPlayer::setInstance(AudioPlayer* player)
{
    s_installed = player;
}

} // namespace ve::platform
