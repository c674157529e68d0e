package com.windleharbor.host;

import java.io.File;
import javax.imageio.ImageIO;

/**
 * Prints "W H" of a PNG and then "R G B" of one pixel, origin top left; or, given a rectangle and a colour,
 * how many pixels of the rectangle have that colour (each channel within 3).
 */
public final class PngPixel {
    private PngPixel() {}

    public static void main(String[] args) throws Exception {
        var image = ImageIO.read(new File(args[0]));
        if (args.length == 9 && args[1].equals("count")) {
            int x0 = Integer.parseInt(args[2]), y0 = Integer.parseInt(args[3]);
            int w = Integer.parseInt(args[4]), h = Integer.parseInt(args[5]);
            int r = Integer.parseInt(args[6]), g = Integer.parseInt(args[7]), b = Integer.parseInt(args[8]);
            int count = 0;
            for (int y = y0; y < y0 + h; ++y) {
                for (int x = x0; x < x0 + w; ++x) {
                    int rgb = image.getRGB(x, y);
                    if (Math.abs(((rgb >> 16) & 0xff) - r) <= 3 && Math.abs(((rgb >> 8) & 0xff) - g) <= 3
                            && Math.abs((rgb & 0xff) - b) <= 3) {
                        ++count;
                    }
                }
            }
            System.out.println(count);
            return;
        }
        int rgb = image.getRGB(Integer.parseInt(args[1]), Integer.parseInt(args[2]));
        System.out.println(image.getWidth() + " " + image.getHeight());
        System.out.println(((rgb >> 16) & 0xff) + " " + ((rgb >> 8) & 0xff) + " " + (rgb & 0xff));
    }
}
