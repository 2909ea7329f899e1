// The planes read from roofs as text, so that a person can check a roof by eye.
#pragma once

#include <string>

// Per plane: its number and roof, slope, fall angle, net area and turned flag,
// then its outline and holes as 3D vertices (metres, 4 decimals).
std::string DescribePlanes ();
