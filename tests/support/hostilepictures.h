#pragma once

#include <QByteArray>
#include <QList>

// Picture files built to end, freeze or swell whatever decodes them, each within the bounds the
// picture reader accepts (64 MiB, 20000 pixels a side, 50 million pixels) so that it reaches the
// decoders: PNG text chunk floods and decompression bombs, icons whose directory lies about the
// size, JPEG marker floods and progressive files of many scans, metafile record floods and BMPs
// at the pixel bound.
struct HostilePicture {
    const char* name;       // short, usable as a test row name: "png-ztxt-flood-30"
    const char* extension;  // names the format: png, jpg, ico, bmp or wmf
    QByteArray (*make)();   // builds the file's bytes; large cases take up to 64 MiB
};

// Every case, in a fixed order; nothing is built until its make() runs.
const QList<HostilePicture>& hostilePictures();
