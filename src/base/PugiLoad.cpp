/*
 * Reads a whole stream into one buffer and parses it in place, reporting failures on the way as
 * pugixml statuses.
 */
#include "base/PugiLoad.h"
#include "base/FileUtil.h"

pugi::xml_parse_result LoadPugiXmlStream(pugi::xml_document& doc, RWopsPtr stream,
                                         unsigned int options, pugi::xml_encoding encoding)
{
    pugi::xml_parse_result result;
    if (!stream) {
        result.status = pugi::status_file_not_found;
        return result;
    }
    Sint64 size = SDL_RWsize(stream.get());
    if (size < 0) {
        result.status = pugi::status_io_error;
        return result;
    }
    size_t bytes = static_cast<size_t>(size);
    // The buffer must come from pugixml's allocator because the document takes it over and frees
    // it. One byte is requested for an empty stream, since a null result means out of memory.
    void* buffer = pugi::get_memory_allocation_function()(bytes ? bytes : 1);
    if (!buffer) {
        result.status = pugi::status_out_of_memory;
        return result;
    }
    size_t got = bytes ? ReadStream(buffer, 1, bytes, stream.get()) : 0;
    stream.reset();
    if (got != bytes) {
        pugi::get_memory_deallocation_function()(buffer);
        result.status = pugi::status_io_error;
        return result;
    }
    return doc.load_buffer_inplace_own(buffer, bytes, options, encoding);
}
