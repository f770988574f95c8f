/* Starts a file manager's entry on one film the way the file manager does, with GLib's own
 * key-file, desktop-entry and shell-quoting code (which the GLib-based file managers use, and
 * which reads Exec values by freedesktop.org's Desktop Entry rules, as KDE does), then waits
 * for what it started and ends with its exit status.
 *
 *   kestrava_fmlaunch service-menu <file> <film>
 *     A KDE service menu: the first action its "Actions" key names, started as a desktop
 *     entry's action is, with the film for %f.
 *   kestrava_fmlaunch file-manager-action <file> <film>
 *     A FileManager-Actions action (Caja's caja-actions, PCManFM, PCManFM-Qt): the Exec value
 *     of its first profile, read as a key-file string, with "%f" made the shell-quoted film and
 *     "%%" a "%", then split by GLib's shell parser and run.
 *
 * Any other field code, a file GLib cannot read, or a program GLib cannot find ends it with
 * exit status 90 and a message on stderr. */
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>

static int fail(const char *what, const GError *error) {
  fprintf(stderr, "kestrava_fmlaunch: %s%s%s\n", what, error ? ": " : "", error ? error->message : "");
  return 90;
}

static int exit_status_of(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 91; }

static void keep_pid(GDesktopAppInfo *info, GPid pid, gpointer data) {
  (void)info;
  *(GPid *)data = pid;
}

static int run_service_menu(GKeyFile *file, const char *film) {
  g_autoptr(GError) error = NULL;
  g_auto(GStrv) actions = g_key_file_get_string_list(file, "Desktop Entry", "Actions", NULL, &error);
  if (!actions || !actions[0]) return fail("no action", error);
  g_autofree gchar *group = g_strconcat("Desktop Action ", actions[0], NULL);
  /* The value as written, escapes and all: the entry built here reads it as its own Exec. */
  g_autofree gchar *exec = g_key_file_get_value(file, group, "Exec", &error);
  if (!exec) return fail("no Exec in the action", error);
  g_autoptr(GKeyFile) entry = g_key_file_new();
  g_key_file_set_value(entry, "Desktop Entry", "Type", "Application");
  g_key_file_set_value(entry, "Desktop Entry", "Name", "action");
  g_key_file_set_value(entry, "Desktop Entry", "Exec", exec);
  g_autoptr(GDesktopAppInfo) info = g_desktop_app_info_new_from_keyfile(entry);
  if (!info) return fail("GLib finds no program to start in the Exec value", NULL);
  g_autoptr(GFile) location = g_file_new_for_path(film);
  g_autofree gchar *uri = g_file_get_uri(location);
  g_autoptr(GList) uris = g_list_append(NULL, uri);
  GPid pid = 0;
  if (!g_desktop_app_info_launch_uris_as_manager(info, uris, NULL, G_SPAWN_DO_NOT_REAP_CHILD, NULL, NULL, keep_pid,
                                                 &pid, &error)) {
    return fail("could not start it", error);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return fail("lost what it started", NULL);
  return exit_status_of(status);
}

static int run_file_manager_action(GKeyFile *file, const char *film) {
  g_autoptr(GError) error = NULL;
  g_autofree gchar *type = g_key_file_get_string(file, "Desktop Entry", "Type", &error);
  if (!type || strcmp(type, "Action") != 0) return fail("not of the type Action", error);
  g_auto(GStrv) profiles = g_key_file_get_string_list(file, "Desktop Entry", "Profiles", NULL, &error);
  if (!profiles || !profiles[0]) return fail("no profile", error);
  g_autofree gchar *group = g_strconcat("X-Action-Profile ", profiles[0], NULL);
  g_autofree gchar *exec = g_key_file_get_string(file, group, "Exec", &error);
  if (!exec) return fail("no Exec in the profile", error);
  g_autoptr(GString) command = g_string_new(NULL);
  for (const char *c = exec; *c; ++c) {
    if (*c != '%') {
      g_string_append_c(command, *c);
    } else if (c[1] == '%') {
      g_string_append_c(command, '%');
      ++c;
    } else if (c[1] == 'f') {
      g_autofree gchar *quoted = g_shell_quote(film);
      g_string_append(command, quoted);
      ++c;
    } else {
      return fail("a parameter other than %f and %%", NULL);
    }
  }
  g_auto(GStrv) argv = NULL;
  if (!g_shell_parse_argv(command->str, NULL, &argv, &error)) return fail("GLib cannot split the command", error);
  int status = 0;
  if (!g_spawn_sync(NULL, argv, NULL, G_SPAWN_SEARCH_PATH | G_SPAWN_CHILD_INHERITS_STDIN, NULL, NULL, NULL, NULL,
                    &status, &error)) {
    return fail("could not start it", error);
  }
  return exit_status_of(status);
}

int main(int argc, char **argv) {
  if (argc != 4) return fail("usage: kestrava_fmlaunch service-menu|file-manager-action <file> <film>", NULL);
  g_autoptr(GError) error = NULL;
  g_autoptr(GKeyFile) file = g_key_file_new();
  if (!g_key_file_load_from_file(file, argv[2], G_KEY_FILE_NONE, &error)) return fail("cannot read the file", error);
  if (strcmp(argv[1], "service-menu") == 0) return run_service_menu(file, argv[3]);
  if (strcmp(argv[1], "file-manager-action") == 0) return run_file_manager_action(file, argv[3]);
  return fail("unknown kind of entry", NULL);
}
