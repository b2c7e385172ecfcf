#include "tonemapping.h"

#include <memory>

// Declared here rather than in each operator's header so that registering one is a single line.
#define TVX_TONE_MAP_OPERATOR(factory) std::unique_ptr<ToneMapOperator> factory();
#include "tonemapoperators.def"
#undef TVX_TONE_MAP_OPERATOR

// Built once, on first use (thread-safe), and never destroyed: the operators outlive every
// caller, worker threads still running at exit included.
const std::vector<const ToneMapOperator *> &toneMapOperators()
{
    static const std::vector<const ToneMapOperator *> *const operators = [] {
        auto *list = new std::vector<const ToneMapOperator *>;
#define TVX_TONE_MAP_OPERATOR(factory) list->push_back(factory().release());
#include "tonemapoperators.def"
#undef TVX_TONE_MAP_OPERATOR
        return list;
    }();
    return *operators;
}

const ToneMapOperator &defaultToneMapOperator()
{
    return *toneMapOperators().front();
}

const ToneMapOperator *findToneMapOperator(const QString &id)
{
    for (const ToneMapOperator *op : toneMapOperators()) {
        if (op->id() == id)
            return op;
    }
    return nullptr;
}

cv::Mat applyToneMapping(const cv::Mat &hdr, const ToneMapSettings &settings, int depth)
{
    const ToneMapOperator *op = settings.toneMapOperator();
    return op ? op->process(hdr, settings.values(), depth) : cv::Mat();
}

cv::Mat applyToneMapping(const ToneMapSource &source, const ToneMapSettings &settings, int depth)
{
    const ToneMapOperator *op = settings.toneMapOperator();
    return op ? op->process(source, settings.values(), depth) : cv::Mat();
}
