#include "core/web_gate.h"

#include "core/game.h"
#include "core/uber_cont.h"

namespace hvx {

double scrHttpSend(World& world, HttpRequest req) {
    const UberCont* uc = uber(world);
    if (!uc || uc->opt_online == 0) return -1;
    // No address set: the service behaves as offline. Addresses are not
    // logged here: webhook addresses are secrets.
    if (req.url.empty()) return -1;
    return game(world).host->http_request(req);
}

double scrHttpRequest(World& world, const std::string& url, const std::string& method,
                      const std::map<std::string, std::string>& headers, const std::string& body) {
    HttpRequest req;
    req.method = method;
    req.url = url;
    req.headers = headers;
    req.body = body;
    return scrHttpSend(world, std::move(req));
}

double scrHttpGet(World& world, const std::string& url) {
    return scrHttpRequest(world, url, "GET", {}, "");
}

double scrHttpPost(World& world, const std::string& url, const std::string& body) {
    return scrHttpRequest(world, url, "POST", {}, body);
}

} // namespace hvx
