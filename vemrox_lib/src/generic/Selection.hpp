// The host selection: plain operations, and the class Selection that reads it and
// filters it by element type.
#pragma once

#include "ACAPinc.h"

namespace vemrox {
namespace Selection {

GSErrCode DeselectAll ();
// true adds the neigs to the host selection, false removes them from it.
GSErrCode Select (const GS::Array<API_Neig>& neigs, bool add);
// The selected elements a command works on: editable ones only, partly selected ones
// left out. `kind`, when given, gets the selection's kind. The host's code
// (APIERR_NOSEL when nothing is selected).
GSErrCode GetEditable (GS::Array<API_Neig>& neigs, API_SelTypeID* kind = nullptr);

} // namespace Selection
} // namespace vemrox

// Reads the host selection (editable elements only, partly selected ones left out)
// and lists the selected elements whose type is in the filter; an empty filter lets
// every element through.
class Selection {
public:
    Selection ();
    explicit Selection (API_ElemTypeID typeId);
    explicit Selection (const GS::Array<API_ElemTypeID>& typeIds);
    explicit Selection (GS::Array<API_ElemTypeID>&& typeIds);
    ~Selection ();

    // Reads the selection and keeps the host's code. An empty selection throws
    // std::logic_error with the error's name; after any failure the neig list is empty.
    GSErrCode GetSelection ();

    // The selected elements that pass the filter, in selection order; empty when an
    // element's type cannot be found. With ungroup, the host ungroups them ('UGRP').
    GS::Array<API_Guid> GetSelectionGuids (bool ungroup = false);

    const API_SelectionInfo&         GetSelectionInfo () const { return selectionInfo; }
    const GS::Array<API_ElemTypeID>& GetFilter () const { return filter; }
    const GS::Array<API_Neig>&       GetNeigs () const { return neigs; }
    GSErrCode                        GetError () const { return err; }

private:
    API_SelectionInfo         selectionInfo;
    GS::Array<API_ElemTypeID> filter;
    GS::Array<API_Neig>       neigs;
    GSErrCode                 err = NoError;
};
