/*
 * Saves a finished image to disk in two formats. PNG goes through JUCE's own encoder. JPEG goes
 * through libjpeg directly, so that progressive scans, optimised coding and a 144 dpi JFIF density
 * can be set. Each function reports success or failure through its bool result.
 */
#include "Artwork.h"

#include <cstdio>
#include <jpeglib.h>

namespace artwork
{
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        // Deleting first matters because a FileOutputStream on an existing file would otherwise
        // append after the old contents.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    // Through libjpeg itself: JUCE's writer knows no progressive form.
    bool writeJpeg (const juce::Image& image, const juce::File& file, bool progressive, int quality)
    {
        FILE* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
        if (out == nullptr)
            return false;

        jpeg_compress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error (&errors);
        jpeg_create_compress (&info);
        jpeg_stdio_dest (&info, out);

        info.image_width = (JDIMENSION) image.getWidth();
        info.image_height = (JDIMENSION) image.getHeight();
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // jpeg_set_defaults reads the colour space set just above and resets quality and coding
        // options, so those settings have to follow it.
        jpeg_set_defaults (&info);
        jpeg_set_quality (&info, quality, TRUE);
        info.optimize_coding = TRUE;
        info.write_JFIF_header = TRUE;
        // Density unit 1 means dots per inch, so the file records 144 dpi.
        info.density_unit = 1;
        info.X_density = info.Y_density = 144;
        if (progressive)
            jpeg_simple_progression (&info);

        jpeg_start_compress (&info, TRUE);

        // Each scanline is repacked as plain RGB bytes whatever the image's pixel format, so any
        // alpha is dropped.
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
        std::vector<JSAMPLE> row ((size_t) image.getWidth() * 3);
        while (info.next_scanline < info.image_height)
        {
            const int y = (int) info.next_scanline;
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = bitmap.getPixelColour (x, y);
                row[(size_t) x * 3] = c.getRed();
                row[(size_t) x * 3 + 1] = c.getGreen();
                row[(size_t) x * 3 + 2] = c.getBlue();
            }
            JSAMPROW rows[] = { row.data() };
            jpeg_write_scanlines (&info, rows, 1);
        }

        // Finishing flushes the remaining data to the FILE, so it must come before fclose, whose
        // result also catches a failed write.
        jpeg_finish_compress (&info);
        jpeg_destroy_compress (&info);
        return std::fclose (out) == 0;
    }
}
