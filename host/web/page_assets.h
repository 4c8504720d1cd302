// The live page's files, built into the binary: a request path finds one of them or nothing.
#pragma once

#include <cstddef>
#include <string_view>

namespace web {

struct PageAsset {
    const char* path;           // "/" for index.html, else "/name"
    const char* content_type;
    const unsigned char* bytes;
    std::size_t size;

    std::string_view body() const { return {reinterpret_cast<const char*>(bytes), size}; }
};

// The asset served at `target` (a query string is ignored); null for any other path.
const PageAsset* find_page_asset(std::string_view target);

}  // namespace web
