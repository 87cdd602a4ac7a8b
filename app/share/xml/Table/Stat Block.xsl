<?xml version="1.0" encoding="UTF-8"?>
<!-- A random table's stat block: its name and dice, its notes, one line per row. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
	<xsl:include href="../Shared/text.xsl"/>
	<xsl:output method="text" encoding="UTF-8"/>

	<xsl:template match="/">
		<xsl:apply-templates select="tables/table"/>
	</xsl:template>

	<xsl:template match="table">
		<xsl:text>&lt;b&gt;</xsl:text>
		<xsl:call-template name="rich"><xsl:with-param name="text" select="name"/></xsl:call-template>
		<xsl:text>&lt;/b&gt; (</xsl:text>
		<xsl:call-template name="rich"><xsl:with-param name="text" select="roll"/></xsl:call-template>
		<xsl:text>)</xsl:text>
		<xsl:call-template name="break"/>
		<xsl:if test="string(notes) != ''">
			<xsl:text>&lt;i&gt;</xsl:text>
			<xsl:call-template name="rich"><xsl:with-param name="text" select="notes"/></xsl:call-template>
			<xsl:text>&lt;/i&gt;</xsl:text>
			<xsl:call-template name="break"/>
		</xsl:if>
		<xsl:for-each select="table-items/table-item">
			<xsl:call-template name="label"><xsl:with-param name="text" select="concat(test, ':')"/></xsl:call-template>
			<xsl:call-template name="rich"><xsl:with-param name="text" select="text"/></xsl:call-template>
			<xsl:text> &#215; </xsl:text>
			<xsl:call-template name="rich"><xsl:with-param name="text" select="count"/></xsl:call-template>
			<xsl:if test="string(extra) != ''">
				<xsl:text> (</xsl:text>
				<xsl:call-template name="rich"><xsl:with-param name="text" select="extra"/></xsl:call-template>
				<xsl:text>)</xsl:text>
			</xsl:if>
			<xsl:call-template name="break"/>
		</xsl:for-each>
	</xsl:template>
</xsl:stylesheet>
