#pragma once

class TF1;

// The settings file (QVX.cfg beside the program): scope side, ruler steps,
// marker colours, size and number font, and the file-name stamp of pictures.
// The values live in the window's controls; these copy them between the
// controls and the file, key by key.

// Reads every key (missing file, section or key: the default) into the
// controls. An error ends the reading and shows "ERROR GETCONFIG - Quarvex".
void GetConfig(TF1 &form);

// Writes every key from the controls. An error ends the writing and shows
// "ERROR SETCONFIG - Quarvex"; a write the file system refuses goes unnoticed.
void SetConfig(TF1 &form);
