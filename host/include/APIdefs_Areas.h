// Records of the further interface areas; each area keeps its own header.
#pragma once

#include "APIdefs_Attributes.h"
#include "APIdefs_LibraryParts.h"
#include "APIdefs_3D.h"
#include "APIdefs_Environment.h"
#include "APIdefs_UserInput.h"
#include "APIdefs_Views.h"
