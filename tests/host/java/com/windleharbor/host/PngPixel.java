package com.windleharbor.host;

import java.io.File;
import javax.imageio.ImageIO;

/** Prints "R G B" of one pixel of a PNG, origin top left, and "W H" of the picture before it. */
public final class PngPixel {
    private PngPixel() {}

    public static void main(String[] args) throws Exception {
        var image = ImageIO.read(new File(args[0]));
        int rgb = image.getRGB(Integer.parseInt(args[1]), Integer.parseInt(args[2]));
        System.out.println(image.getWidth() + " " + image.getHeight());
        System.out.println(((rgb >> 16) & 0xff) + " " + ((rgb >> 8) & 0xff) + " " + (rgb & 0xff));
    }
}
