// Questions asked of a profile's drawing.
#pragma once

#include "ProfileVectorImage.hpp"

class ProfileVectorImageOperations {
public:
    // The box of every hatch, arc bulges included; false for an image without coordinates.
    bool GetBounds (const ProfileVectorImage& image, API_Box& box) const;
    // Whether some hatch belongs to the core.
    bool HasCoreSkin (const ProfileVectorImage& image) const;
    // Width and height of the bounding box (0 and 0 for an empty image).
    void CalculateBuildingDimensions (const ProfileVectorImage& image, double& width, double& height) const;
};
