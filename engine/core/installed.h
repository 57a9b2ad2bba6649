#pragma once
// One process-wide answer to an interface: the one installed, else an inert default of the
// interface's own (every member of such an interface answers as if nobody were there).
// Installing null puts the default back; an installed answer must outlive its installation.

namespace engine {

template <class Interface>
class Installed {
public:
    static Interface& get() {
        static Interface inert;
        return current_ ? *current_ : inert;
    }
    static void install(Interface* answer) { current_ = answer; }

private:
    static inline Interface* current_ = nullptr;
};

}  // namespace engine
