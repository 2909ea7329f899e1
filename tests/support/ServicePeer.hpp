// Loopback stand-ins for the remote services: an HTTPS (or plain HTTP) peer with scripted
// routes that records every request it handles, a TCP listener that never answers, and a
// port that refuses connections.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace testpeer {

struct Route {
    int status = 200;
    std::string body;
    std::string location;                      // sent as the Location header when not empty
    std::string contentType = "application/json";
    int delayMs = 0;                           // held before answering; released early when the peer stops
    size_t streamBytes = 0;                    // when not 0: a streamed body of this many bytes instead of body
    bool chunked = false;                      // streamed without a Content-Length
};

struct Received {
    std::string method;
    std::string target;                        // path with query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::string Header (const std::string& name) const;  // first of that name (any case), or ""
};

class ServicePeer {
public:
    // TLS with the given PEM certificate and key; plain HTTP when certFile is empty.
    ServicePeer (const std::string& certFile, const std::string& keyFile);
    ~ServicePeer ();
    ServicePeer (const ServicePeer&) = delete;
    ServicePeer& operator= (const ServicePeer&) = delete;

    // Routes are matched by path (without the query), for any method; others get 404.
    // "{port}" in a body or location becomes the peer's port.
    void SetRoute (const std::string& path, const Route& route);

    bool Start ();   // binds a free port of 127.0.0.1 and serves on a thread
    void Stop ();    // releases held answers, stops serving; idempotent
    int Port () const { return port; }
    std::string Url (const std::string& path) const;  // https://127.0.0.1:P/path (or http://)

    std::vector<Received> Requests () const;

private:
    void Handle (const void* request, void* response);

    bool tls;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::map<std::string, Route> routes;
    std::vector<Received> requests;
};

// Accepts TCP connections (the kernel completes them) and never reads or writes.
class SilentListener {
public:
    SilentListener ();
    ~SilentListener ();
    SilentListener (const SilentListener&) = delete;
    SilentListener& operator= (const SilentListener&) = delete;
    int Port () const { return port; }

private:
    int fd = -1;
    int port = 0;
};

// A loopback port bound but never listening: connections to it are refused, and nothing
// else can take it while this lives.
class ClosedPort {
public:
    ClosedPort ();
    ~ClosedPort ();
    ClosedPort (const ClosedPort&) = delete;
    ClosedPort& operator= (const ClosedPort&) = delete;
    int Port () const { return port; }

private:
    int fd = -1;
    int port = 0;
};

}  // namespace testpeer
