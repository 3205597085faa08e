/* A stand-in for GNOME's session idle services on a private session bus, for the idle daemon's
 * process test: org.gnome.Mutter.IdleMonitor (/org/gnome/Mutter/IdleMonitor/Core: AddIdleWatch,
 * AddUserActiveWatch, RemoveWatch, GetIdletime, the WatchFired signal) and
 * org.gnome.SessionManager (/org/gnome/SessionManager: IsInhibited). The test plays the user
 * with commands on stdin, each answered "ok":
 *   idle       the user has been idle for an hour: the idle watches fire
 *   active     the user is back: the user-active watches fire (and go, as Mutter's do)
 *   inhibit    an application inhibits idleness (flag 8); uninhibit: it no longer does
 * What the daemon asks is reported on stdout: "watch MS" for an idle watch, "active-watch".
 * "ready" once both names are owned. */
#include <gio/gio.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char kXml[] =
    "<node>"
    " <interface name='org.gnome.Mutter.IdleMonitor'>"
    "  <method name='GetIdletime'><arg type='t' direction='out'/></method>"
    "  <method name='AddIdleWatch'><arg type='t' direction='in'/><arg type='u' direction='out'/></method>"
    "  <method name='AddUserActiveWatch'><arg type='u' direction='out'/></method>"
    "  <method name='RemoveWatch'><arg type='u' direction='in'/></method>"
    "  <signal name='WatchFired'><arg type='u'/></signal>"
    " </interface>"
    " <interface name='org.gnome.SessionManager'>"
    "  <method name='IsInhibited'><arg type='u' direction='in'/><arg type='b' direction='out'/></method>"
    " </interface>"
    "</node>";

enum { kMaxWatches = 64 };
static struct {
  guint32 id;
  guint64 interval; /* 0: a user-active watch */
} watches[kMaxWatches];
static guint32 next_id = 1;
static guint64 idle_ms = 0;
static gboolean inhibited = FALSE;
static int names_owned = 0;
static GDBusConnection* bus;

static void say(const char* line) {
  printf("%s\n", line);
  fflush(stdout);
}

static guint32 add_watch(guint64 interval) {
  for (int i = 0; i < kMaxWatches; ++i) {
    if (watches[i].id == 0) {
      watches[i].id = next_id++;
      watches[i].interval = interval;
      return watches[i].id;
    }
  }
  return 0;
}

static void fire(gboolean active) {
  for (int i = 0; i < kMaxWatches; ++i) {
    if (watches[i].id == 0) continue;
    if (active ? watches[i].interval != 0 : (watches[i].interval == 0 || watches[i].interval > idle_ms))
      continue;
    g_dbus_connection_emit_signal(bus, NULL, "/org/gnome/Mutter/IdleMonitor/Core",
                                  "org.gnome.Mutter.IdleMonitor", "WatchFired",
                                  g_variant_new("(u)", watches[i].id), NULL);
    if (active) watches[i].id = 0;
  }
  g_dbus_connection_flush_sync(bus, NULL, NULL);
}

static void call(GDBusConnection* connection, const char* sender, const char* path,
                 const char* interface, const char* method, GVariant* args,
                 GDBusMethodInvocation* invocation, gpointer data) {
  (void)connection, (void)sender, (void)path, (void)interface, (void)data;
  char line[64];
  if (strcmp(method, "GetIdletime") == 0) {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(t)", idle_ms));
  } else if (strcmp(method, "AddIdleWatch") == 0) {
    guint64 interval = 0;
    g_variant_get(args, "(t)", &interval);
    snprintf(line, sizeof line, "watch %llu", (unsigned long long)interval);
    say(line);
    g_dbus_method_invocation_return_value(invocation,
                                          g_variant_new("(u)", add_watch(interval ? interval : 1)));
  } else if (strcmp(method, "AddUserActiveWatch") == 0) {
    say("active-watch");
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", add_watch(0)));
  } else if (strcmp(method, "RemoveWatch") == 0) {
    guint32 id = 0;
    g_variant_get(args, "(u)", &id);
    for (int i = 0; i < kMaxWatches; ++i) {
      if (watches[i].id == id) watches[i].id = 0;
    }
    g_dbus_method_invocation_return_value(invocation, NULL);
  } else if (strcmp(method, "IsInhibited") == 0) {
    guint32 flags = 0;
    g_variant_get(args, "(u)", &flags);
    g_dbus_method_invocation_return_value(invocation,
                                          g_variant_new("(b)", inhibited && (flags & 8) != 0));
  }
}

static const GDBusInterfaceVTable vtable = {call, NULL, NULL, {0}};

static void acquired(GDBusConnection* connection, const char* name, gpointer data) {
  (void)connection, (void)name, (void)data;
  if (++names_owned == 2) say("ready");
}

static void lost(GDBusConnection* connection, const char* name, gpointer data) {
  (void)connection, (void)data;
  fprintf(stderr, "idle_monitor_standin: could not own %s\n", name);
  exit(1);
}

static gboolean command(GIOChannel* in, GIOCondition condition, gpointer loop) {
  (void)condition;
  char* line = NULL;
  if (g_io_channel_read_line(in, &line, NULL, NULL, NULL) != G_IO_STATUS_NORMAL) {
    g_main_loop_quit(loop);
    return G_SOURCE_REMOVE;
  }
  g_strstrip(line);
  if (strcmp(line, "idle") == 0) {
    idle_ms = 3600000;
    fire(FALSE);
  } else if (strcmp(line, "active") == 0) {
    idle_ms = 0;
    fire(TRUE);
  } else if (strcmp(line, "inhibit") == 0) {
    inhibited = TRUE;
  } else if (strcmp(line, "uninhibit") == 0) {
    inhibited = FALSE;
  } else {
    fprintf(stderr, "idle_monitor_standin: unknown command '%s'\n", line);
  }
  g_free(line);
  say("ok");
  return G_SOURCE_CONTINUE;
}

int main(void) {
  GError* error = NULL;
  bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, &error);
  if (bus == NULL) {
    fprintf(stderr, "idle_monitor_standin: no session bus: %s\n", error->message);
    return 1;
  }
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kXml, NULL);
  g_dbus_connection_register_object(bus, "/org/gnome/Mutter/IdleMonitor/Core",
                                    node->interfaces[0], &vtable, NULL, NULL, NULL);
  g_dbus_connection_register_object(bus, "/org/gnome/SessionManager", node->interfaces[1],
                                    &vtable, NULL, NULL, NULL);
  g_bus_own_name_on_connection(bus, "org.gnome.Mutter.IdleMonitor", G_BUS_NAME_OWNER_FLAGS_NONE,
                               acquired, lost, NULL, NULL);
  g_bus_own_name_on_connection(bus, "org.gnome.SessionManager", G_BUS_NAME_OWNER_FLAGS_NONE,
                               acquired, lost, NULL, NULL);
  GMainLoop* loop = g_main_loop_new(NULL, FALSE);
  GIOChannel* in = g_io_channel_unix_new(0);
  g_io_add_watch(in, G_IO_IN | G_IO_HUP, command, loop);
  g_main_loop_run(loop);
  g_io_channel_unref(in);
  g_dbus_node_info_unref(node);
  g_object_unref(bus);
  return 0;
}
