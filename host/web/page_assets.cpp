#include "page_assets.h"

namespace web {
namespace {
#include "page_assets.inc"
}  // namespace

const PageAsset* find_page_asset(std::string_view target) {
    const std::size_t query = target.find('?');
    if (query != std::string_view::npos) target = target.substr(0, query);
    if (target == "/index.html") target = "/";
    // Where a browser looks for a site's icon before it has read the page.
    if (target == "/favicon.ico") target = "/favicon.svg";
    for (const PageAsset& asset : page_asset_rows)
        if (target == asset.path) return &asset;
    return nullptr;
}

}  // namespace web
