// Accessories of a placed tile object.
#pragma once

// True when exactly one selected element is a tile object (it is remembered).
bool ProperSelection ();

// Reads the remembered tile object's accessories; false, after a message, when it holds 20.
bool GetAccessoriesParams ();
