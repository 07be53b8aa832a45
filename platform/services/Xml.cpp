/*
 * Wraps pugixml so that callers see only strings and small node values. ParseXml builds a tree on
 * the heap, and existing nodes pass shared ownership of it to the nodes found through them.
 * Queries on an empty node need no checks, because pugixml answers a null handle with empty
 * results.
 */
#include "platform/services/Xml.h"

#include <algorithm>
#include <pugixml.hpp>

namespace mm {

std::string XmlNode::name() const {
    return pugi::xml_node(node_).name();
}

std::optional<std::string> XmlNode::attribute(std::string_view attributeName) const {
    pugi::xml_attribute a = pugi::xml_node(node_).attribute(std::string(attributeName).c_str());
    // An attribute present with an empty value gives "", not nullopt; an empty node gives nullopt.
    if (!a) return std::nullopt;
    return std::string(a.value());
}

std::string XmlNode::text() const {
    return pugi::xml_node(node_).text().get();
}

XmlNode XmlNode::child(std::string_view childName) const {
    pugi::xml_node c = pugi::xml_node(node_).child(std::string(childName).c_str());
    return c ? XmlNode(document_, c.internal_object()) : XmlNode();
}

std::vector<XmlNode> XmlNode::children(std::string_view childName) const {
    std::vector<XmlNode> result;
    for (pugi::xml_node c : pugi::xml_node(node_).children()) {
        // Text between elements is a child too in pugixml, so other node types are passed over.
        if (c.type() != pugi::node_element) continue;
        if (!childName.empty() && childName != c.name()) continue;
        result.push_back(XmlNode(document_, c.internal_object()));
    }
    return result;
}

XmlNode XmlDocument::root() const {
    return XmlNode(document_, document_->document_element().internal_object());
}

std::optional<XmlDocument> ParseXml(std::string_view text, std::string* error) {
    auto document = std::make_shared<pugi::xml_document>();
    // load_buffer parses its own copy, so the caller's text need not outlive this call.
    pugi::xml_parse_result result = document->load_buffer(text.data(), text.size());
    if (!result) {
        if (error) {
            auto offset = static_cast<size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
            offset = std::min(offset, text.size());
            long line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
            *error = "XML error at line " + std::to_string(line) + ": " + result.description();
        }
        return std::nullopt;
    }
    // root() relies on this: a document that is handed out has a top element.
    if (!document->document_element()) {
        if (error) *error = "XML document has no element";
        return std::nullopt;
    }
    return XmlDocument(std::move(document));
}

}  // namespace mm
