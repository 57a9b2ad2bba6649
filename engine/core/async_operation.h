#pragma once
// Something that finishes later: an asset load, a web request, a scene load.
// Routines and tasks wait on it by polling isDone() once per frame on the main thread.
namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    // True once the operation has finished, whether it succeeded or failed.
    virtual bool isDone() const = 0;
    // 0 to 1; operations that cannot tell report 0 until done, then 1.
    virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

}  // namespace engine
