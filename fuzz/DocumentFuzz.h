#pragma once

// What the document fuzz targets share: a document read from bytes as the program reads its
// files, written back to bytes as the program writes them, and XML checked to parse. Any
// breach aborts, which libFuzzer reports.
#include "System/FCArchive.h"
#include "System/FCObject.h"
#include "core/documents/DDocumentFile.h"
#include "core/documents/DXMLWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QTextStream>
#include <QXmlStreamReader>
#include <cstdlib>

// The document the bytes hold, or null when they hold none.
template <class Document> Document* ReadDocument(const QByteArray& bytes)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    FCObject* root = DDocumentFile::Read(device, Document::kMagicNumber, Document::GetStaticClassInfo());
    if (root == nullptr)
        return nullptr;
    auto* document = dynamic_cast<Document*>(root);
    if (document == nullptr)
        std::abort(); // the reader handed out another class
    return document;
}

template <class Document> QByteArray SaveDocument(const Document& document)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QDataStream stream(&device);
    FCArchive archive(&stream, FCArchive::Storing, false);
    archive.SetVersion(DDocumentFile::kProductVersion, DDocumentFile::kObjectVersion);
    archive.SetMagicNumber(Document::kMagicNumber);
    archive.WriteHeader();
    archive.WriteObject(&document);
    if (!archive.IsOk())
        std::abort();
    return bytes;
}

// What write(stream) writes must close every element it opens and parse.
template <class Write> void CheckXML(Write&& write)
{
    QString text;
    QTextStream stream(&text);
    xmlSetDepth(0);
    write(stream);
    stream.flush();
    if (xmlDepth() != 0)
        std::abort();
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        std::abort(); // the writer let through what does not parse
}
