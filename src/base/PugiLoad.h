#pragma once
#include "base/SdlHandles.h"

#include <pugixml.hpp>

// Loads a pugixml document from a stream opened with OpenFile; the stream is
// closed. A null stream gives status_file_not_found.
pugi::xml_parse_result LoadPugiXmlStream(pugi::xml_document& doc, RWopsPtr stream,
                                         unsigned int options = pugi::parse_default,
                                         pugi::xml_encoding encoding = pugi::encoding_auto);
