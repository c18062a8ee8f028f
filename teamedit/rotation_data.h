// Rebuilding the pitching rotation from the pitchers' games started.
#pragma once

// One entry per pitcher slot: {slot + 1, the slot's GS, 0}; marks the team changed.
void CreateRotationData();
// F11: asks first ("Create|Don't Create"); only Create rebuilds the rotation.
void RotationDataQuestion();
