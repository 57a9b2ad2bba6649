#pragma once
// A certificate authority made for one run: its key and a leaf for 127.0.0.1 live in memory
// only; the CA certificate alone is written out (PEM) for the clients to trust.
#include <memory>
#include <string>

namespace ardenfall_tools {

struct ThrowawayCa {
    std::string caPem;
    std::string leafPem;
    std::string leafKeyPem;  // kept in memory; never written
};

// A fresh P-256 CA and a leaf with the subject alternative names IP 127.0.0.1 and
// "localhost", valid for a day. Empty texts when OpenSSL fails.
ThrowawayCa MakeThrowawayCa();

}  // namespace ardenfall_tools
