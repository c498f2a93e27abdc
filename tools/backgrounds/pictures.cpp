/*
 * Builds pictures 1 to 26. A fixed table gives each picture's bounding box and units per inch.
 * drawPicture sizes a Canvas from that entry, chooses one of three drawing routines by picture
 * number, and returns what the canvas's finish call yields.
 */
#include "pictures.h"

namespace backgrounds {

PictureFormat pictureFormat(int k)
{
    static const PictureFormat formats[kBuiltInCount] = {
        {11011, 7385, 600}, {11017, 7328, 600}, {11007, 7266, 600}, {10998, 7360, 600},
        {11007, 7319, 600}, {10998, 7328, 600}, {1590, 1442, 600},  {1609, 1017, 600},
        {1359, 1363, 600},  {1501, 1329, 600},  {1492, 1337, 600},  {1517, 1323, 600},
        {10922, 7275, 600}, {10818, 6458, 600}, {15996, 10897, 600}, {4612, 2842, 600},
        {2022, 1934, 600},  {11007, 7267, 600}, {10998, 7328, 600}, {11003, 7328, 600},
        {11017, 7328, 600}, {11001, 7360, 600}, {3345, 1262, 600},  {4011, 1347, 600},
        {14383, 10755, 150}, {11590, 10901, 150}};
    // Numbers outside 1..kBuiltInCount get an all-zero format, which drawPicture takes as having
    // no picture.
    return k >= 1 && k <= kBuiltInCount ? formats[k - 1] : PictureFormat{0, 0, 0};
}

QByteArray drawPicture(int k)
{
    const PictureFormat f = pictureFormat(k);
    // A zero units per inch can only come from the out-of-range fallback, so nothing is drawn.
    if (f.unitsPerInch == 0)
        return {};
    Canvas canvas(f.width, f.height, f.unitsPerInch);
    // Any number not listed in the cases, such as 1 or 13, is drawn as a landscape.
    switch (k) {
    case 7: case 8: case 9: case 10: case 11: case 12: case 16: case 17: case 23: case 24:
        drawClipArt(k, canvas);
        break;
    case 14: case 18: case 20: case 22: case 25: case 26:
        drawPattern(k, canvas);
        break;
    default:
        drawLandscape(k, canvas);
        break;
    }
    return canvas.finish();
}

}  // namespace backgrounds
