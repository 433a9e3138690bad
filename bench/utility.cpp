// Cost of parsing a serialized object's key:value text and looking its keys up, as loading
// objects and the configuration does.
#include "core/utility.h"

#include <benchmark/benchmark.h>

namespace {

const char *const OBJECT_TEXT = "id:12,active:true,visible:true,box-corner-x:-0.5,"
                                "box-corner-y:-0.5,box-horizontal:0.99,box-vertical:0.99,"
                                "pos-x:10,pos-y:5,type:Monster,altitude:2,solidness:0,"
                                "no-soft:false,speed:0.25,direction-x:1,direction-y:0,";

void matchParse(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(tq::match(OBJECT_TEXT, ""));
}
BENCHMARK(matchParse);

void matchLookUp(benchmark::State &state) {
  tq::match(OBJECT_TEXT, "");
  for (auto _ : state)
    benchmark::DoNotOptimize(tq::match("", "direction-y"));
}
BENCHMARK(matchLookUp);

} // namespace
