// Stepping through the menu file one option at a time, wrapping at both ends.
// Each command only moves MenuFile's position and reads the record found
// there into CurrentOption.
#ifndef SWLEDIT_EDITOR_MOVE_OPTIONS_H_
#define SWLEDIT_EDITOR_MOVE_OPTIONS_H_

// "]": the next option; from the last one, the first.
void NextOption();

// "[": the previous option; from the first one, the last.
void PreviousOption();

#endif  // SWLEDIT_EDITOR_MOVE_OPTIONS_H_
