// service-peer: the loopback service peer as a program, for the scenario runner.
//
//   service-peer [--cert PEM --key PEM] [--routes FILE] [--route PATH STATUS BODY]...
//                [--port-file FILE] [--record FILE]
//
// Without --cert it speaks plain HTTP. The routes file is a JSON object of path to
// {"status", "body" (text) or "json" (any value, written compact), "location", "delay_ms",
// "stream_bytes", "chunked"}; "{port}" in a body or location becomes the peer's port.
// Once serving, the port is written to --port-file (or stdout). On SIGTERM or SIGINT the
// peer stops and writes what it received, a JSON array of {"method", "target", "headers",
// "body"}, to --record (or stdout).
#include "ServicePeer.hpp"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal (int)
{
    stopRequested = 1;
}

bool ReadRoutes (const std::string& file, testpeer::ServicePeer& peer)
{
    std::ifstream in (file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf ();
    rapidjson::Document doc;
    doc.Parse (text.str ().c_str ());
    if (!in || doc.HasParseError () || !doc.IsObject ())
        return false;
    for (auto it = doc.MemberBegin (); it != doc.MemberEnd (); ++it) {
        const rapidjson::Value& v = it->value;
        if (!v.IsObject ())
            return false;
        testpeer::Route route;
        if (v.HasMember ("status") && v["status"].IsInt ())
            route.status = v["status"].GetInt ();
        if (v.HasMember ("body") && v["body"].IsString ())
            route.body = v["body"].GetString ();
        if (v.HasMember ("json")) {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
            v["json"].Accept (writer);
            route.body = buffer.GetString ();
        }
        if (v.HasMember ("location") && v["location"].IsString ())
            route.location = v["location"].GetString ();
        if (v.HasMember ("delay_ms") && v["delay_ms"].IsInt ())
            route.delayMs = v["delay_ms"].GetInt ();
        if (v.HasMember ("stream_bytes") && v["stream_bytes"].IsUint64 ())
            route.streamBytes = v["stream_bytes"].GetUint64 ();
        if (v.HasMember ("chunked") && v["chunked"].IsBool ())
            route.chunked = v["chunked"].GetBool ();
        peer.SetRoute (it->name.GetString (), route);
    }
    return true;
}

std::string Record (const std::vector<testpeer::Received>& requests)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
    writer.StartArray ();
    for (const auto& got : requests) {
        writer.StartObject ();
        writer.Key ("method");
        writer.String (got.method.c_str (), static_cast<rapidjson::SizeType> (got.method.size ()));
        writer.Key ("target");
        writer.String (got.target.c_str (), static_cast<rapidjson::SizeType> (got.target.size ()));
        writer.Key ("headers");
        writer.StartObject ();
        for (const auto& header : got.headers) {
            writer.Key (header.first.c_str (), static_cast<rapidjson::SizeType> (header.first.size ()));
            writer.String (header.second.c_str (), static_cast<rapidjson::SizeType> (header.second.size ()));
        }
        writer.EndObject ();
        writer.Key ("body");
        writer.String (got.body.c_str (), static_cast<rapidjson::SizeType> (got.body.size ()));
        writer.EndObject ();
    }
    writer.EndArray ();
    return std::string (buffer.GetString (), buffer.GetSize ()) + "\n";
}

int Usage ()
{
    std::cerr << "usage: service-peer [--cert PEM --key PEM] [--routes FILE] [--route PATH STATUS BODY]... "
                 "[--port-file FILE] [--record FILE]\n";
    return 2;
}

}  // namespace

int main (int argc, char** argv)
{
    std::string cert, key, routesFile, portFile, recordFile;
    std::vector<std::pair<std::string, testpeer::Route>> inline_routes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasOne = i + 1 < argc;
        if (arg == "--cert" && hasOne)
            cert = argv[++i];
        else if (arg == "--key" && hasOne)
            key = argv[++i];
        else if (arg == "--routes" && hasOne)
            routesFile = argv[++i];
        else if (arg == "--port-file" && hasOne)
            portFile = argv[++i];
        else if (arg == "--record" && hasOne)
            recordFile = argv[++i];
        else if (arg == "--route" && i + 3 < argc) {
            testpeer::Route route;
            route.status = std::atoi (argv[i + 2]);
            route.body = argv[i + 3];
            inline_routes.emplace_back (argv[i + 1], route);
            i += 3;
        } else
            return Usage ();
    }
    if (cert.empty () != key.empty ())
        return Usage ();

    testpeer::ServicePeer peer (cert, key);
    if (!routesFile.empty () && !ReadRoutes (routesFile, peer)) {
        std::cerr << "service-peer: cannot read routes from " << routesFile << "\n";
        return 1;
    }
    for (const auto& route : inline_routes)
        peer.SetRoute (route.first, route.second);

    std::signal (SIGTERM, OnSignal);
    std::signal (SIGINT, OnSignal);
    if (!peer.Start ()) {
        std::cerr << "service-peer: cannot serve on 127.0.0.1\n";
        return 1;
    }
    if (portFile.empty ()) {
        std::cout << peer.Port () << std::endl;
    } else {
        // Written whole under another name first: a reader never sees half a number.
        const std::string part = portFile + ".part";
        std::ofstream (part) << peer.Port () << "\n";
        std::rename (part.c_str (), portFile.c_str ());
    }
    while (!stopRequested)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    peer.Stop ();
    const std::string record = Record (peer.Requests ());
    if (recordFile.empty ())
        std::cout << record;
    else
        std::ofstream (recordFile, std::ios::binary) << record;
    return 0;
}
