// Starts zml-lsp for ZML programs. The colouring works without it.
const vscode = require("vscode");
const { LanguageClient } = require("vscode-languageclient/node");

let client;

function activate(context) {
  const command = vscode.workspace.getConfiguration("zml").get("server.path", "zml-lsp");
  client = new LanguageClient(
    "zml",
    "ZML",
    { command, args: ["--stdio"] },
    { documentSelector: [{ scheme: "file", language: "zml" }] }
  );
  context.subscriptions.push(client);
  client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
