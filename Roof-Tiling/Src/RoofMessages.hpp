// Texts that name a roof: the roof as the person knows it, put into a resource text.
#pragma once

#include <string>

#include "ACAPinc.h"

// The roof's element ID, or its GUID when it has none or cannot be read (UTF-8).
std::string RoofName (const API_Guid& roof);

// Item `item` of string list `list` with its "%s" replaced by the roof's name.
std::string TextNamingRoof (short list, short item, const API_Guid& roof);
