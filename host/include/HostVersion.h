// The host version an add-on and the host are built for (ARDENO_HOST_VERSION, set by the
// build; one build per version) and what follows from it.
#pragma once

#ifndef ARDENO_HOST_VERSION
#define ARDENO_HOST_VERSION 27
#endif

static_assert (ARDENO_HOST_VERSION >= 23 && ARDENO_HOST_VERSION <= 30, "host versions 23 to 30 are supported");

// The host's main version number.
constexpr int HostMainVersion = ARDENO_HOST_VERSION;

// Attribute folders came with version 26: an older host has none to list.
#define HOST_HAS_ATTRIBUTE_FOLDERS (ARDENO_HOST_VERSION >= 26)
