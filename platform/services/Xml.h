#pragma once
// Reading small XML documents (lists of entries with child elements) through pugixml.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace mm {

/// An element of a parsed document; keeps its document alive, so it may outlive the XmlDocument.
/// A default or missing node is empty: its name and text are empty and it has no children.
class XmlNode {
public:
    /// An empty node.
    XmlNode() = default;

    /// True when the node exists.
    explicit operator bool() const { return node_ != nullptr; }
    /// Element name, e.g. "entry".
    std::string name() const;
    /// The attribute's value, or nullopt when the element has no such attribute.
    std::optional<std::string> attribute(std::string_view attributeName) const;
    /// Text inside the element (its first text or CDATA child), as written.
    std::string text() const;
    /// The first child element with the name, or an empty node.
    XmlNode child(std::string_view childName) const;
    /// Child elements in document order; only those with the name when one is given.
    std::vector<XmlNode> children(std::string_view childName = {}) const;

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node_struct* node)
        : document_(std::move(document)), node_(node) {}

    std::shared_ptr<const pugi::xml_document> document_;
    pugi::xml_node_struct* node_ = nullptr;
};

/// A parsed document; cheap to copy (copies share the tree).
class XmlDocument {
public:
    /// The top element of the document.
    XmlNode root() const;

private:
    friend std::optional<XmlDocument> ParseXml(std::string_view, std::string*);
    explicit XmlDocument(std::shared_ptr<const pugi::xml_document> document) : document_(std::move(document)) {}

    std::shared_ptr<const pugi::xml_document> document_;
};

/// Parses the text; nullopt with the reason and line in `error` when it is not well-formed XML or has no
/// element.
std::optional<XmlDocument> ParseXml(std::string_view text, std::string* error = nullptr);

}  // namespace mm
