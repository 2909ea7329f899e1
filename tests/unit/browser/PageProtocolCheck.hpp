// The invariants of the page texts, checked on one arbitrary input. Shared by the
// libFuzzer target and the seeded unit test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pagecheck {

// Runs the input through the whole page path (message body, request text, the
// controller's reading, reply, reply script) and also directly as a request text, a
// reply text, a push object and a text to escape. The empty text when every invariant
// holds, else what broke.
std::string CheckPageProtocol (const uint8_t* data, size_t size);

// Decodes the argument of a reply script as the page's script engine would. False,
// with the reason, for a raw quote, line break, control character, line separator,
// "</" or a malformed escape.
bool UnescapeScriptString (const std::string& escaped, std::string& text, std::string& why);

} // namespace pagecheck
