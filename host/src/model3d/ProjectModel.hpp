// The 3D model of the whole project as the model-access functions hand it out.
//
// Every roof of the project gets its body, in the order the elements were created; the
// model is put together again at the first read after any change of the project (the
// database's revision). A roof's body is kept from one model to the next as long as the
// roof itself (its stamp), its story's level and the surface materials its faces get are
// the same, so a change of one roof rebuilds that roof alone. Bodies are kept with
// surface-material indices; the model-wide material table is made when the model is put
// together, one entry per surface material in use, named after it.
#pragma once

#include <unordered_map>
#include <string>
#include <vector>

#include "model3d/RoofModel.hpp"
#include "project/Project.hpp"

namespace host::model3d {

// The generator's input for one roof of the project: its record, plan polygons, the
// level of its story and the surface materials of its faces (structure, overrides and the
// chain flag resolved against the project's attributes). Faces of an explicit model that
// name no material take the top, side or bottom material by the way they face.
GSErrCode RoofInputOf (const ProjectDb& project, const ProjectElement& roof, RoofInput& input);

// An element's place in the model.
struct ElementBodies {
    GSErrCode error = NoError;      // why it has no bodies (not a roof, or not buildable)
    Int32     first = 1;            // body range, counted from 1; empty when first > last
    Int32     last = 0;
    API_Box3D bounds {};
};

class ProjectModel {
public:
    // The model of the project as it is now.
    const Model& Current ();
    // The body range of an element; error APIERR_BADID for an unknown element, the
    // generator's code for a roof that cannot be built, APIERR_NO3D for other elements.
    ElementBodies BodiesOf (const API_Guid& guid);
    // The element a body (counted from 1) belongs to; the null GUID for no such body.
    API_Guid OwnerOf (Int32 body);
    // What the generator left out of the element's model, for tests and the command line.
    std::vector<std::string> NotesOf (const API_Guid& guid);
    // How often a roof's body was built (tests of the cache).
    UInt64 BuildCount () const { return builds; }
    void Clear ();

private:
    struct CachedRoof {
        UInt32        stamp = 0;
        double        storyLevel = 0.0;
        FaceMaterials materials {};
        GSErrCode     error = NoError;
        Body          body;             // material indices are surface-material indices
        std::vector<std::string> notes;
    };

    void Refresh ();
    const CachedRoof& RoofBody (const ProjectElement& element);

    bool   valid = false;
    UInt64 revision = 0;
    Model  model;
    std::unordered_map<API_Guid, ElementBodies> ranges;
    std::vector<API_Guid> owners;
    std::unordered_map<API_Guid, CachedRoof> cache;
    UInt64 builds = 0;
};

ProjectModel& TheProjectModel ();

} // namespace host::model3d
