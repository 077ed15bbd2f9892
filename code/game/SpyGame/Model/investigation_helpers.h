// Small helpers that several files of the investigations share.
#pragma once

#include "ox3k/sound/a_sound.h"

namespace investigation_helpers {

// A dialog's result codes: 3 and up name the button pressed.
inline constexpr int kDialogClosed = 3;
inline constexpr int kDialogAnswerNo = 4;

// Quietly nothing for a sound the resources lack.
inline void playOnce(aSound* sound)
{
    if (sound)
        sound->play();
}

} // namespace investigation_helpers
