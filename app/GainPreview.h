#pragma once

class QString;
class TF1;

// The gain of a pick-list item text "x<number>": the number, or 0 when the
// rest is empty or not a number; false for a text without the leading "x".
bool GainOfPickItem(const QString &text, double &gain);

// Shows the radargram at the gain of item row of the open gain pick list,
// without touching the caption of btnGain. Renders only when a scan is
// loaded and the gain differs from the one in force, so that idle passes
// over the same item do not render again and again.
void PreviewGainItem(TF1 &form, int row);

// Puts the gain of btnGain's caption back into the scan after a preview that
// ended without a choice, and shows it in the radargram and the scope;
// nothing when it is already in force or the caption is not a number.
void RestoreCaptionGain(TF1 &form);
