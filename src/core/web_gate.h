#pragma once
// The one gate of every web request: with the online option off nothing is
// sent and the id is -1, as it is when no address or no web client is set.
#include "engine/net/http.h"
#include "engine/world.h"

#include <map>
#include <string>

namespace hvx {

double scrHttpGet(World& world, const std::string& url);
double scrHttpPost(World& world, const std::string& url, const std::string& body);
double scrHttpRequest(World& world, const std::string& url, const std::string& method,
                      const std::map<std::string, std::string>& headers, const std::string& body);
// The same with the request's own time limit and size cap.
double scrHttpSend(World& world, HttpRequest req);

} // namespace hvx
