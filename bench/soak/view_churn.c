/* Makes and drops web views, as the add-on's pages do, with nothing of the add-on around
 * them, and prints the allocator's bytes in use: what the web view library itself keeps of
 * a view that is gone. The soak's control run measures the same through the add-on.
 *
 *   cc -O1 bench/soak/view_churn.c -o view_churn $(pkg-config --cflags --libs webkit2gtk-4.1)
 *   tools/with-display.sh ./view_churn 110
 */
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static int loaded;
static int finalized;

static void LoadChanged (WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    (void) view;
    (void) data;
    if (event == WEBKIT_LOAD_FINISHED)
        loaded = 1;
}

static void Gone (gpointer data, GObject* view)
{
    (void) data;
    (void) view;
    ++finalized;
}

int main (int argc, char** argv)
{
    gtk_init (&argc, &argv);
    const int views = argc > 1 ? atoi (argv[1]) : 110;
    WebKitWebContext* context = webkit_web_context_new_ephemeral ();
    GtkWidget* window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
    GtkWidget* box = gtk_event_box_new ();
    gtk_container_add (GTK_CONTAINER (window), box);
    gtk_widget_show_all (window);
    size_t first = 0;
    for (int i = 1; i <= views; ++i) {
        WebKitUserContentManager* manager = webkit_user_content_manager_new ();
        GtkWidget* view = GTK_WIDGET (g_object_new (WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                                    "user-content-manager", manager, NULL));
        g_object_ref_sink (view);
        g_object_unref (manager);
        g_object_weak_ref (G_OBJECT (view), Gone, NULL);
        g_signal_connect (view, "load-changed", G_CALLBACK (LoadChanged), NULL);
        gtk_container_add (GTK_CONTAINER (box), view);
        gtk_widget_show (view);
        loaded = 0;
        webkit_web_view_load_html (WEBKIT_WEB_VIEW (view), "<p>x</p>", NULL);
        while (!loaded)
            g_main_context_iteration (NULL, TRUE);
        gtk_container_remove (GTK_CONTAINER (box), view);
        g_object_unref (view);
        for (int k = 0; k < 200; ++k)
            g_main_context_iteration (NULL, FALSE);
        const size_t inUse = mallinfo2 ().uordblks;
        if (i == 10)
            first = inUse;
        if (i == 10 || i == views)
            printf ("views %d, finalized %d, heap in use %zu kB\n", i, finalized, inUse / 1024);
    }
    if (views > 10)
        printf ("per view after the tenth: %+.1f kB\n", ((double) mallinfo2 ().uordblks - (double) first) / 1024.0 / (views - 10));
    return 0;
}
