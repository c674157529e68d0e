package com.quorvanel.facebook;

import com.quorvanel.HostStandIn;

/** The texts of a feed post. */
public final class QVNRecipeApp {
    public final String name, caption, description, link, picture;

    public QVNRecipeApp(String name, String caption, String description, String link, String picture) {
        HostStandIn.logCall("QVNRecipeApp", "<init>", name, caption, description, link, picture);
        this.name = name;
        this.caption = caption;
        this.description = description;
        this.link = link;
        this.picture = picture;
    }
}
