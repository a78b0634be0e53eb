#pragma once
// The virtual-call anchor's interface. Its overriders live in other translation units than the loop
// that calls them (IndirectCalls.cpp), so every call stays a real indirect call.
namespace BenchSupport {

class BenchTicker {
public:
    virtual ~BenchTicker() = default;
    virtual void Tick() = 0;
};

} // namespace BenchSupport
