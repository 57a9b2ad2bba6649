#include "services/http_client.h"

namespace ardenfall {

HttpClient* HttpClient::instance = nullptr;

}  // namespace ardenfall
