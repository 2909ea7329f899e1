/*
 * Runs an httplib server on a loopback port in a thread of its own and answers from a table of
 * routes. Each request that reaches Handle is recorded before its route is looked up, so unknown
 * paths are recorded too. One mutex guards the routes, the record and the stop flag, and Stop uses
 * the flag to wake a handler that is holding back its answer. The port is known only after Start,
 * so Url is of use only from then on. The two socket classes at the end share one bind helper and
 * differ in whether they listen.
 */
#include "ServicePeer.hpp"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <strings.h>

namespace testpeer {

namespace {

std::string WithPort (std::string text, int port)
{
    const std::string mark = "{port}";
    // The search resumes where the digits were put in, and digits can't form the mark again, so
    // the loop ends. With port 8080, "{port}/{port}" becomes "8080/8080".
    for (size_t at = text.find (mark); at != std::string::npos; at = text.find (mark, at))
        text.replace (at, mark.size (), std::to_string (port));
    return text;
}

// A socket bound to a free loopback port; -1 on failure.
int BindLoopback (int& port)
{
    int fd = ::socket (AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    // Zeroed, so the port asked for is 0 and the kernel picks a free one; getsockname then reads
    // the choice back into addr. On failure the caller's port is left untouched.
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind (fd, reinterpret_cast<sockaddr*> (&addr), sizeof addr) != 0 ||
        ::getsockname (fd, reinterpret_cast<sockaddr*> (&addr), &len) != 0) {
        ::close (fd);
        return -1;
    }
    port = ntohs (addr.sin_port);
    return fd;
}

}  // namespace

std::string Received::Header (const std::string& name) const
{
    for (const auto& header : headers)
        if (strcasecmp (header.first.c_str (), name.c_str ()) == 0)
            return header.second;
    return std::string ();
}

ServicePeer::ServicePeer (const std::string& certFile, const std::string& keyFile) : tls (!certFile.empty ())
{
    if (tls)
        server = std::make_unique<httplib::SSLServer> (certFile.c_str (), keyFile.c_str ());
    else
        server = std::make_unique<httplib::Server> ();
    server->set_tcp_nodelay (true);
    // The header only forward-declares httplib::Server, so request and response travel as untyped
    // pointers and Handle casts them back.
    auto handler = [this] (const httplib::Request& req, httplib::Response& res) { Handle (&req, &res); };
    server->Get (".*", handler);
    server->Post (".*", handler);
    server->Put (".*", handler);
    server->Delete (".*", handler);
}

ServicePeer::~ServicePeer ()
{
    Stop ();
}

void ServicePeer::SetRoute (const std::string& path, const Route& route)
{
    std::lock_guard<std::mutex> lock (mutex);
    routes[path] = route;
}

bool ServicePeer::Start ()
{
    // A certificate or key that can't be loaded doesn't throw in the constructor; it shows up here
    // as an invalid server.
    if (!server->is_valid ())
        return false;
    port = server->bind_to_any_port ("127.0.0.1");
    if (port <= 0)
        return false;
    thread = std::thread ([this] { server->listen_after_bind (); });
    // Waits up to 500 times 2 ms, about one second, for the thread to begin serving. The port was
    // stored before the thread started, so handlers can read it without the lock.
    for (int i = 0; i < 500 && !server->is_running (); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    return server->is_running ();
}

void ServicePeer::Stop ()
{
    {
        // Set under the mutex, so a handler that has just tested the flag and is about to wait
        // can't miss the notification.
        std::lock_guard<std::mutex> lock (mutex);
        stopping = true;
    }
    stopped.notify_all ();
    server->stop ();
    // A second call finds nothing to join, which lets the destructor follow an explicit Stop.
    if (thread.joinable ())
        thread.join ();
}

std::string ServicePeer::Url (const std::string& path) const
{
    return (tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string (port) + path;
}

std::vector<Received> ServicePeer::Requests () const
{
    std::lock_guard<std::mutex> lock (mutex);
    return requests;
}

void ServicePeer::Handle (const void* request, void* response)
{
    const auto& req = *static_cast<const httplib::Request*> (request);
    auto& res = *static_cast<httplib::Response*> (response);
    Route route;
    bool known = false;
    {
        // A unique_lock, because the wait below has to release the mutex; other requests and
        // Requests go on while one answer is held.
        std::unique_lock<std::mutex> lock (mutex);
        Received got;
        got.method = req.method;
        got.target = req.target;
        got.body = req.body;
        for (const auto& header : req.headers)
            got.headers.emplace_back (header.first, header.second);
        requests.push_back (std::move (got));
        auto found = routes.find (req.path);
        if (found != routes.end ()) {
            // Copied, so the answer can be built after the lock is gone even if SetRoute replaces
            // the entry meanwhile.
            route = found->second;
            known = true;
        }
        if (known && route.delayMs > 0)
            stopped.wait_for (lock, std::chrono::milliseconds (route.delayMs), [this] { return stopping; });
    }
    if (!known) {
        res.status = 404;
        return;
    }
    res.status = route.status;
    if (!route.location.empty ())
        res.set_header ("Location", WithPort (route.location, port));
    if (route.streamBytes == 0) {
        res.set_content (WithPort (route.body, port), route.contentType.c_str ());
        return;
    }
    const size_t total = route.streamBytes;
    auto fill = [] (size_t length, httplib::DataSink& sink) {
        // Never freed: a server thread may still be streaming while the process exits and
        // runs its static destructors.
        static const std::string* const block = new std::string (64 * 1024, ' ');
        return sink.write (block->data (), std::min (length, block->size ()));
    };
    if (route.chunked) {
        // The provider runs after Handle has returned, so the count lives on the heap and the
        // total is captured by value. For 100000 bytes the calls send 65536, then 34464, and the
        // third call finishes the stream.
        auto sent = std::make_shared<size_t> (0);
        res.set_chunked_content_provider (route.contentType.c_str (), [total, sent, fill] (size_t, httplib::DataSink& sink) {
            if (*sent >= total) {
                sink.done ();
                return true;
            }
            const size_t length = std::min<size_t> (total - *sent, 64 * 1024);
            *sent += length;
            return fill (length, sink);
        });
    } else {
        // httplib calls again with the remaining length until the total is reached, so a call may
        // write just one block.
        res.set_content_provider (total, route.contentType.c_str (),
                                  [fill] (size_t, size_t length, httplib::DataSink& sink) { return fill (length, sink); });
    }
}

SilentListener::SilentListener ()
{
    fd = BindLoopback (port);
    // Without an accept call, finished connections stay in the kernel's queue. If listen fails,
    // the port goes back to 0 as after a failed bind.
    if (fd >= 0 && ::listen (fd, 16) != 0) {
        ::close (fd);
        fd = -1;
        port = 0;
    }
}

SilentListener::~SilentListener ()
{
    if (fd >= 0)
        ::close (fd);
}

ClosedPort::ClosedPort ()
{
    fd = BindLoopback (port);
}

ClosedPort::~ClosedPort ()
{
    if (fd >= 0)
        ::close (fd);
}

}  // namespace testpeer
