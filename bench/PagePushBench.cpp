// Pushes to an open page: a burst of 200 fill changes before the host is idle against one
// change, for a page that asked for the fills at three icon sizes (small, normal, large:
// nine images a fill) and for the surface materials at the same sizes, on a catalogue of
// 200 fills and 100 surface materials that each show a fill. A run queues the changes and
// flushes them: the fill push, then the update-all of the materials. The page has no view:
// the requests are made and dropped. Goal: the burst costs at most 10 times one change
// (counter "vsOne" of the burst).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "ACAPinc.h"
#include "AttributeEventObserver.hpp"
#include "BrowserObservers.hpp"
#include "PipeClient.hpp"
#include "PushQueue.hpp"
#include "api/FunctionTable.hpp"
#include "attributes/AttributeReads.hpp"
#include "project/Project.hpp"
#include "project/ProjectFile.hpp"

namespace {

constexpr int FillCount = 200;
constexpr int MaterialCount = 100;

HostFunctionTable table;
std::unordered_map<API_Guid, API_Attr_Head> heads;
std::vector<API_Guid> fills;
double oneChangeSeconds = 0.0;

// The host's search by GUID, over the catalogue loaded here.
GSErrCode Search (API_Attr_Head* head)
{
    const auto it = heads.find (head->guid);
    if (it == heads.end ())
        return APIERR_BADID;
    *head = it->second;
    return NoError;
}

void Setup ()
{
    if (!fills.empty ())
        return;
    std::string project = R"({"format":"ardeno-project","version":1,"fills":[)";
    for (int i = 1; i <= FillCount; ++i)
        project += std::string (i > 1 ? "," : "") + R"({"name":"Fill )" + std::to_string (i) +
                   R"(","spacingX":0.2,"spacingY":)" + std::to_string (0.05 + 0.001 * i) + "}";
    project += R"(],"surfaceMaterials":[)";
    for (int i = 1; i <= MaterialCount; ++i)
        project += std::string (i > 1 ? "," : "") + R"({"name":"Surface )" + std::to_string (i) + R"(","fill":"Fill )" +
                   std::to_string (i) + R"(","fillCol":)" + std::to_string (1 + i % 20) + "}";
    project += "]}";
    std::string error;
    if (!host::LoadProjectText (project, "bench.json", error))
        throw std::runtime_error (error);

    table = host::GetFunctionTable ();
    table.ACAPI_Attribute_Search = &Search;
    SetImportedFuncAddrs (&table);
    for (API_AttrTypeID type : {API_FilltypeID, API_MaterialID}) {
        GS::Array<API_Attribute> list;
        vemrox::Attribute::GetAttributes (type, list);
        for (const API_Attribute& attribute : list) {
            heads[attribute.header.guid] = attribute.header;
            if (type == API_FilltypeID)
                fills.push_back (attribute.header.guid);
        }
    }

    const rapidjson::Document sizes = [] {
        rapidjson::Document doc;
        doc.Parse (R"([{"size":"small","button":{"width":16,"height":16},"list":{"width":24,"height":24},"tooltip":{"width":64,"height":64}},)"
                   R"({"size":"normal","button":{"width":24,"height":24},"list":{"width":32,"height":32},"tooltip":{"width":96,"height":96}},)"
                   R"({"size":"large","button":{"width":32,"height":32},"list":{"width":48,"height":48},"tooltip":{"width":128,"height":128}}])");
        return doc;
    }();
    GS::Array<vemrox::Attribute::AttributeIconProp> requests;
    vemrox::Attribute::AttributeIconProp::DeserializeSizes (sizes, requests);
    auto channel = std::make_unique<vemrox::PipeClient> (GS::Guid::Generate (), GS::UniString ("bench"), nullptr, false);
    channel->SetIconsTable (API_FilltypeID, requests);
    channel->SetIconsTable (API_MaterialID, requests);
    vemrox::BrowserObservers::Add (channel);
}

size_t Changes (int count)
{
    size_t bytes = 0;
    vemrox::PipeClient::SetRequestTap ([&bytes] (const vemrox::PipeClient&, const vemrox::CadRequest& request) {
        bytes += request.GetObject ().size ();
    });
    for (int i = 0; i < count; ++i)
        vemrox::PushQueue::Queue (vemrox::PushQueue::Kind::Modified, std::vector<API_Guid> {fills[static_cast<size_t> (i)]});
    vemrox::PushQueue::Flush ();
    vemrox::PipeClient::SetRequestTap (nullptr);
    return bytes;
}

void PagePushOneFillChange (benchmark::State& state)
{
    Setup ();
    size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now ();
    for (auto _ : state)
        bytes = Changes (1);
    oneChangeSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count () /
                       static_cast<double> (state.iterations ());
    state.counters["bytes"] = static_cast<double> (bytes);
}

void PagePushBurstOf200FillChanges (benchmark::State& state)
{
    Setup ();
    size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now ();
    for (auto _ : state)
        bytes = Changes (FillCount);
    const double perRun = std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count () /
                          static_cast<double> (state.iterations ());
    state.counters["bytes"] = static_cast<double> (bytes);
    if (oneChangeSeconds > 0.0)
        state.counters["vsOne"] = perRun / oneChangeSeconds;
}

} // namespace

BENCHMARK (PagePushOneFillChange)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (PagePushBurstOf200FillChanges)->Unit (benchmark::kMillisecond)->MinTime (2.0);
