// Configurations compiled into the page build. The build gathers none, so
// every table is empty; the loaders still ask them, and the configuration
// loader's last step fails with its not-found message.

/** "/configs/<id>/app.config.json" → the parsed configuration. */
export const bundledConfigModules: Readonly<Record<string, unknown>> = Object.freeze({});
/** "/configs/<id>/screens/<file>" → the parsed screen file. */
export const bundledScreenModules: Readonly<Record<string, unknown>> = Object.freeze({});
/** "/configs/<id>/data/<file>" → the parsed data file. */
export const bundledDataModules: Readonly<Record<string, unknown>> = Object.freeze({});
/** "/configs/<id>/assets/<file>" → a loader of the asset's text. */
export const bundledAssetModules: Readonly<Record<string, () => Promise<string>>> = Object.freeze({});

export const bundledConfigPath = (id: string): string => `/configs/${id}/app.config.json`;
export const bundledScreenPath = (id: string, file: string): string => `/configs/${id}/screens/${file}`;
export const bundledDataPath = (id: string, file: string): string => `/configs/${id}/data/${file}`;
export const bundledAssetPath = (id: string, file: string): string => `/configs/${id}/assets/${file}`;
