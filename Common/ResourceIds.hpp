// Every resource number the add-on uses: string lists, menus, dialogs and palettes. It
// lies below every component (support library, roof model, pages, shell), so that each
// may name the texts it reports without reaching up to the add-on's shell.
#pragma once

// String lists
constexpr short AddOnInfoStrListId   = 32000;   // 1 name, 2 description
constexpr short PagesStrListId       = 120;     // page addresses and texts of the pages
constexpr short PageViewStrListId    = 121;     // buttons of the pages' alerts, load failures
constexpr short PageCommandStrListId = 122;     // reports of the built-in page commands
constexpr short PagePushStrListId    = 123;     // reports of the pushes to open pages
constexpr short MessagesStrListId    = 130;     // texts of the product commands
constexpr short ErrorsStrListId      = 133;     // error and warning texts
constexpr short UpdateStrListId      = 134;     // the update prompt
constexpr short CutLossStrListId     = 135;     // texts of the cutting-loss dialog
constexpr short TilePlacementStrListId = 136;   // texts of tile placement and editing
constexpr short AccessoryStrListId   = 137;     // texts of the accessory commands
constexpr short GuidStrListId        = 145;     // GUID texts of the support library
constexpr short JsonReaderStrListId  = 146;     // reports of the support library's JSON readers
constexpr short IconRequestStrListId = 147;     // reports of the attribute icon requests and icons
constexpr short FileReportsStrListId = 150;     // reports of the support library's file operations
constexpr short UsageEventStrListId  = 155;     // reports of the usage-event sender

// Menus (item 1 is the command) and their status-bar prompts
constexpr short PlaceTilesMenuId       = 32501;
constexpr short PlaceAccessoriesMenuId = 32502;
constexpr short DeleteAccessoriesMenuId = 32503;
constexpr short CutLossMenuId          = 32504;
constexpr short EditTilesMenuId        = 32506;
constexpr short PlaceTilesPromptId       = 32511;
constexpr short PlaceAccessoriesPromptId = 32512;
constexpr short DeleteAccessoriesPromptId = 32513;
constexpr short CutLossPromptId          = 32514;
constexpr short EditTilesPromptId        = 32516;

// Dialogs and palettes
constexpr short RoofMaterialWarningDialogId = 32510;
constexpr short EdgeReviewPaletteId         = 32601;
constexpr short TilePageDialogId            = 32602;
constexpr short AccessoryPageDialogId       = 32603;
constexpr short CutLossDialogId             = 32604;
constexpr short DeveloperPaletteId          = 32605;   // developer sessions show pages beside the drawing in it

// Items of the cutting-loss texts
// Items of the messages list (130) written when a page opens.
constexpr short ReportRuleItem = 40;            // a line of 73 "-"
constexpr short OpenBrowserItem = 41;

constexpr short CutLossRangeItem = 1;

// Items of the built-in page command reports
constexpr short PageUnknownFatalItem = 1;

// Items of the page push reports
constexpr short PushAttributesCreatedItem = 1;  // 1 ... 3: created, modified, deleted
constexpr short PushFoldersCreatedItem    = 4;  // 4 ... 6: the same for folders
constexpr short PushPenChangeItem         = 7;
constexpr short PushStoppingTimerItem     = 8;
constexpr short PushReadErrorItem         = 9;  // %s: the host's error name
constexpr short PushUnknownFatalItem      = 10;

// Items of the page view texts
constexpr short PageOkButtonItem       = 1;
constexpr short PageCancelButtonItem   = 2;
constexpr short PageSubmitButtonItem   = 3;
constexpr short PageHttpStatusItem     = 4;     // %d: the status code
constexpr short PageCertificateItem    = 5;     // %s: why the certificate was refused
constexpr short PageTlsReasonFirstItem = 6;     // 6 ... 12: one per TLS certificate flag
constexpr short PageTlsLastFlag        = 6;     // the bit of the last flag named
constexpr short PageNotLoadedItem      = 13;
constexpr short PageCertificateNoHostItem     = 14;   // a certificate for the pages' host: none named
constexpr short PageCertificateUnreadableItem = 15;   // the same: not read, the system giving no reason
