// Every text the roof model and the product commands show goes through these helpers:
// resource texts by string list and item, report-window messages, alerts with a host
// error code, and the names of the host's error codes. Every text here is UTF-8, and a
// text cut to fit a buffer is cut between two characters.
#pragma once

// Item `index` of the add-on's string list `resId`. The text lives in a ring of ten
// buffers: it stays valid until ten further calls. A missing item gives an error text
// naming list, item and buffer. Never null.
const char* strres (short resId, short index);

// The same text re-encoded from UTF-8 into the host's Western single-byte code, in a
// ring of its own.
const char* strresu (short resId, short index);

// Writes the text (at most 511 bytes of it) to the report window, with an alert when asked.
void GiveMessage (const char* text, bool withAlert);

// Debug outlet: formats the text and shows it nowhere.
void GiveMessage_Debug (const char* text, bool withAlert);

// "\n<text>: <code> <code's name>" (at most 511 bytes): as an error alert when asked,
// else as a report-window entry without alert. Made for failure codes (0 and below);
// a positive code gives an empty message.
void GiveMessage_Err (const char* text, int err, bool withAlert);

// The name of a host error code ("APIERR_NOSEL" ...), or "???". The text lives in one
// buffer that the next call overwrites.
const char* GetAPIErrorString (int err);

// Test support: both resource rings back to their state at load.
void ResetMessageRingsForTest ();
