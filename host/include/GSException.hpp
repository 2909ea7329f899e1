// The host's exceptions: a message in UTF-8, thrown by the host's class library.
#pragma once

#include <string>

namespace GS {

// Deliberately not a std::exception: callers tell host failures from standard ones.
class GSException {
public:
    explicit GSException (std::string message) : message (std::move (message)) {}
    virtual ~GSException () = default;
    const char* GetMessage () const { return message.c_str (); }
    const char* what () const noexcept { return message.c_str (); }
private:
    std::string message;
};

// A lock that could not be taken or given back.
class SynchronizationException : public GSException {
public:
    using GSException::GSException;
};

} // namespace GS

using GS::GSException;
