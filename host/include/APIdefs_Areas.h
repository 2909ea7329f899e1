// Records of the further interface areas; each area keeps its own header.
#pragma once
