#include "penfiles/importer/pen_document_load.h"

#include "penfiles/inkml_file.h"
#include "penfiles/wpi_parser.h"

namespace Epos {

std::unique_ptr<Document> loadPenDocument(const kyOS::Filename& path, const std::string& formatName,
                                          std::string* failure)
{
    const char16_t* text = path.path().c_str();
    if (formatName == "WPI") {
        // The parser reads the file when it is made; the document leaves its
        // shared pointer in one step, so the parser's release leaves it alone.
        WpiParser parser(text);
        return std::unique_ptr<Document>(parser.document().take());
    }
    if (formatName == "WAC") {
        InkMLFile file(text);
        if (!file.isLoaded()) {
            if (failure)
                *failure = file.failure();
            return std::unique_ptr<Document>(new Document);
        }
        SharedPointer<Document> document = file.getDocument();
        return std::unique_ptr<Document>(document.take());
    }
    return nullptr;
}

}  // namespace Epos
